# Entry points: `make run` builds the server alone and starts it with a
# default configuration, `make test` builds both builds with every test and
# runs them. CMake + Ninja underneath. Each goal first has
# scripts/install-deps install what it needs and the machine lacks.
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

.PHONY: all server release asan run install test test-release test-asan bench soak fuzz fuzz-smoke clean \
	deps-run deps-test deps-bench deps-fuzz

all: release

deps-run deps-test deps-bench deps-fuzz: deps-%:
	@scripts/install-deps $*

# The server and RakNet only: no test library is needed to configure or
# build them. A tree the tests configured is reused as it is.
build/release/build.ninja:
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

server: deps-run build/release/build.ninja
	cmake --build build/release -j $(JOBS) --target kalo-server

# Everything with the tests; a tree that `make run` configured has the tests
# switched on here.
release: deps-test
	@grep -qs '^KALO_TESTS:BOOL=ON$$' build/release/CMakeCache.txt || \
		cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKALO_TESTS=ON $(CMAKE_FLAGS)
	cmake --build build/release -j $(JOBS)

asan: deps-test
	@grep -qs '^KALO_TESTS:BOOL=ON$$' build/asan/CMakeCache.txt || \
		cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALO_SANITIZE=ON -DKALO_TESTS=ON $(CMAKE_FLAGS)
	cmake --build build/asan -j $(JOBS)

# The run folder keeps its files between runs; a sample server.cfg is written
# only when none is there.
run: server
	@mkdir -p run/store run/plugins
	@[ -f run/server.cfg ] || cp config/server.cfg.sample run/server.cfg
	cd run && exec ../build/release/kalo-server

# bin/kalo-server, include/kalo/plugin.h and share/kalo-server/server.cfg.sample
# under PREFIX.
install: server
	cmake --install build/release --prefix $(PREFIX)

test-release: release
	cd build/release && ctest --output-on-failure -j $(JOBS)

test-asan: asan
	cd build/asan && ctest --output-on-failure -j $(JOBS)

test: test-release test-asan

build/bench/build.ninja:
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKALO_BENCH=ON $(CMAKE_FLAGS)

bench: deps-bench build/bench/build.ninja
	cmake --build build/bench -j $(JOBS)
	@if [ -x bench/run.sh ]; then bench/run.sh build/bench; else echo "no benchmarks yet"; fi

# A long run under churn with the sanitizers (not part of make test):
# SOAK_SECONDS (default 1800) sets its length.
# The hostile test plugin it may load lives with the tests.
build/soak/build.ninja:
	cmake -S . -B build/soak -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALO_SANITIZE=ON -DKALO_BENCH=ON -DKALO_TESTS=ON $(CMAKE_FLAGS)

soak: deps-test deps-bench build/soak/build.ninja
	cmake --build build/soak -j $(JOBS) --target kalo-server kalo-loadgen benchplugin_benchworld plugin_hostile
	bench/soak.sh build/soak

build/fuzz/build.ninja:
	CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALO_FUZZ=ON $(CMAKE_FLAGS)

fuzz: deps-fuzz build/fuzz/build.ninja
	cmake --build build/fuzz -j $(JOBS)

fuzz-smoke: fuzz
	@if [ -x fuzz/smoke.sh ]; then fuzz/smoke.sh build/fuzz 30; else echo "no fuzz targets yet"; fi

clean:
	rm -rf build
