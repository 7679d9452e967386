# Included after the program's project() by run.sh (CMAKE_PROJECT_INCLUDE): adds the
# exchange fuzz target to a build made with clang and the fuzzer's instrumentation.
set(SNEDARA_FUZZ_EXCHANGE ON)
add_subdirectory(${CMAKE_CURRENT_LIST_DIR} ${CMAKE_BINARY_DIR}/fuzz/exchange)
