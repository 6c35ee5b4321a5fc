# Entry points: `make run` starts a server with a default configuration,
# `make test` builds both builds and runs every test. CMake + Ninja underneath.
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all release asan run test test-release test-asan bench soak fuzz fuzz-smoke clean

all: release

build/release/build.ninja:
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build/asan/build.ninja:
	cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALO_SANITIZE=ON $(CMAKE_FLAGS)

release: build/release/build.ninja
	cmake --build build/release -j $(JOBS)

asan: build/asan/build.ninja
	cmake --build build/asan -j $(JOBS)

# The run folder keeps its files between runs; a sample server.cfg is written
# only when none is there.
run: release
	@mkdir -p run/store run/plugins
	@[ -f run/server.cfg ] || cp config/server.cfg.sample run/server.cfg
	cd run && exec ../build/release/kalo-server

test-release: release
	cd build/release && ctest --output-on-failure -j $(JOBS)

test-asan: asan
	cd build/asan && ctest --output-on-failure -j $(JOBS)

test: test-release test-asan

build/bench/build.ninja:
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKALO_BENCH=ON $(CMAKE_FLAGS)

bench: build/bench/build.ninja
	cmake --build build/bench -j $(JOBS)
	@if [ -x bench/run.sh ]; then bench/run.sh build/bench; else echo "no benchmarks yet"; fi

# A long run under churn with the sanitizers (not part of make test):
# SOAK_SECONDS (default 1800) sets its length.
build/soak/build.ninja:
	cmake -S . -B build/soak -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALO_SANITIZE=ON -DKALO_BENCH=ON $(CMAKE_FLAGS)

soak: build/soak/build.ninja
	cmake --build build/soak -j $(JOBS) --target kalo-server kalo-loadgen benchplugin_benchworld plugin_hostile
	bench/soak.sh build/soak

build/fuzz/build.ninja:
	CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALO_FUZZ=ON $(CMAKE_FLAGS)

fuzz: build/fuzz/build.ninja
	cmake --build build/fuzz -j $(JOBS)

fuzz-smoke: fuzz
	@if [ -x fuzz/smoke.sh ]; then fuzz/smoke.sh build/fuzz 30; else echo "no fuzz targets yet"; fi

clean:
	rm -rf build
