# RakNet is fetched, checked and patched at configure time (third_party/raknet/fetch.sh)
# and built as a static library. Every binary of the project links this one
# build so that both ends speak one wire format.
set(KALO_RAKNET_DIR ${CMAKE_BINARY_DIR}/raknet)
file(GLOB KALO_RAKNET_PATCHES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/third_party/raknet/patches/*.patch)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/third_party/raknet/fetch.sh ${KALO_RAKNET_PATCHES})
execute_process(
    COMMAND bash ${CMAKE_SOURCE_DIR}/third_party/raknet/fetch.sh ${KALO_RAKNET_DIR}
    RESULT_VARIABLE KALO_RAKNET_FETCH_RESULT)
if(NOT KALO_RAKNET_FETCH_RESULT EQUAL 0)
    message(FATAL_ERROR "Fetching RakNet failed")
endif()

file(GLOB KALO_RAKNET_SOURCES ${KALO_RAKNET_DIR}/Source/*.cpp)
add_library(raknet STATIC ${KALO_RAKNET_SOURCES})
target_include_directories(raknet SYSTEM PUBLIC ${KALO_RAKNET_DIR}/Source)
# NDEBUG: RakNet asserts on client data otherwise. 32-bit time: a timestamped
# message is 27 followed by a 4-byte time, which the transport expects.
target_compile_definitions(raknet PUBLIC NDEBUG __GET_TIME_64BIT=0)
target_compile_options(raknet PRIVATE -w -fno-strict-aliasing)
set_target_properties(raknet PROPERTIES POSITION_INDEPENDENT_CODE ON)
find_package(Threads REQUIRED)
target_link_libraries(raknet PUBLIC Threads::Threads)
