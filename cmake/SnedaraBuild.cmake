# Build settings shared by every target: compiler cache, library assertions, sanitizers and
# precompiled headers.

option(SNEDARA_SANITIZE
       "Build the libraries and tests with AddressSanitizer and UndefinedBehaviorSanitizer, unoptimised (no app, no benchmarks)"
       OFF)

# A compiler cache when the machine has one. Precompiled headers are cached only when ccache
# is told to trust their defines and time stamps.
find_program(SNEDARA_CCACHE ccache)
if(SNEDARA_CCACHE AND (NOT CMAKE_CXX_COMPILER_LAUNCHER OR CMAKE_CXX_COMPILER_LAUNCHER MATCHES
                                                         "ccache$"))
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${SNEDARA_CCACHE})
endif()

# mold links a test program in a third of the processor time of the system's linker, and
# spreads it over the cores.
find_program(SNEDARA_MOLD mold)
if(SNEDARA_MOLD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
   AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12.1)
    add_link_options(-fuse-ld=mold)
endif()

# Line tables are enough for readable stacks; full debug information doubles the size of the
# precompiled headers and the time to load them. A developer who wants variables in a debugger
# builds Debug or sets the flags.
if(CMAKE_CXX_FLAGS_RELWITHDEBINFO STREQUAL "-O2 -g -DNDEBUG")
    set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG" CACHE STRING
        "Flags used by the C++ compiler during RELWITHDEBINFO builds." FORCE)
endif()

# Bounds and precondition checks of the standard library in every build.
add_compile_definitions(_GLIBCXX_ASSERTIONS)

# Address errors, and the undefined behaviour of arithmetic, conversions, enums, booleans and
# control flow. The undefined-behaviour checks of memory access that the address sanitizer
# covers already (null, bounds, object size, alignment, pointer overflow) and the dynamic type
# check (costly, and confused by classes of Qt's own libraries) are left out: together they
# cost half again the build time and find nothing the address sanitizer misses.
if(SNEDARA_SANITIZE)
    set(snedara_sanitizers
        -fsanitize=address,undefined
        -fno-sanitize=vptr,null,bounds,object-size,alignment,pointer-overflow
        -fno-sanitize-recover=all)
    # Unoptimised: on two cores that compiles the pass about a fifth faster than -O1, which
    # its tests give back only in part (97 s against 78 s). The instrumentation makes the
    # compiler see uninitialised reads where there are none.
    add_compile_options(-O0 -g1 -fno-omit-frame-pointer -Wno-maybe-uninitialized
                        ${snedara_sanitizers})
    add_link_options(${snedara_sanitizers})
endif()

# The environment a test runs in: Qt offscreen; under the sanitizers every undefined
# behaviour stops the run, and leaks are not reported (Qt keeps allocations to the end).
function(snedara_test_environment test)
    set(env QT_QPA_PLATFORM=offscreen)
    if(SNEDARA_SANITIZE)
        list(APPEND env "ASAN_OPTIONS=detect_leaks=0:strict_string_checks=1"
             "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
    endif()
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "${env}")
endfunction()

# Precompiled headers. A header precompiled for one set of compile definitions and options is
# valid only for files compiled with the same set, so the targets are grouped by what their
# libraries bring, and each group shares one header precompiled once by a small target of its
# own (a dozen headers built once each instead of once per library, program and test).

# What a target compiles with beyond the directory's settings: the definitions and options of
# its own and of the libraries it links (its key), and the imported libraries that bring some.
function(_snedara_compile_usage target out_key out_definitions out_options out_imported)
    get_target_property(definitions ${target} COMPILE_DEFINITIONS)
    get_target_property(options ${target} COMPILE_OPTIONS)
    get_target_property(queue ${target} LINK_LIBRARIES)
    foreach(list definitions options queue)
        if(NOT ${list})
            set(${list} "")
        endif()
    endforeach()
    set(key ${definitions} ${options})
    set(imported "")
    set(seen "")
    while(queue)
        list(POP_FRONT queue library)
        # Libraries linked privately by a static library bring nothing to compile with.
        if(library MATCHES "^\\$<LINK_ONLY:" OR library IN_LIST seen)
            continue()
        endif()
        # A library named only if it exists (Qt's optional Vulkan headers): the library itself
        # when it does.
        if(library MATCHES "^\\$<TARGET_NAME_IF_EXISTS:([^>]*)>$")
            if(TARGET "${CMAKE_MATCH_1}")
                set(library "${CMAKE_MATCH_1}")
            else()
                continue()
            endif()
        endif()
        # Any other expression (Qt's resource objects) is linked, not compiled with.
        if(library MATCHES "^\\$<")
            continue()
        endif()
        # A package's library this folder cannot see: what it brings is unknown.
        if(NOT TARGET "${library}")
            if(library MATCHES "::")
                set(${out_key} "<unknown>" PARENT_SCOPE)
                return()
            endif()
            continue()
        endif()
        list(APPEND seen ${library})
        get_target_property(aliased ${library} ALIASED_TARGET)
        if(aliased)
            set(library ${aliased})
        endif()
        get_target_property(is_imported ${library} IMPORTED)
        if(is_imported)
            list(APPEND imported ${library})
        endif()
        foreach(property INTERFACE_COMPILE_DEFINITIONS INTERFACE_COMPILE_OPTIONS)
            get_target_property(value ${library} ${property})
            if(value)
                list(APPEND key ${value})
                # What an imported library hands on, a target linking it gets too.
                if(NOT is_imported AND property STREQUAL "INTERFACE_COMPILE_DEFINITIONS")
                    list(APPEND definitions ${value})
                elseif(NOT is_imported)
                    list(APPEND options ${value})
                endif()
            endif()
        endforeach()
        get_target_property(value ${library} INTERFACE_LINK_LIBRARIES)
        if(value)
            list(APPEND queue ${value})
        endif()
    endwhile()
    list(REMOVE_DUPLICATES key)
    list(SORT key)
    set(${out_key} "${key}" PARENT_SCOPE)
    set(${out_definitions} "${definitions}" PARENT_SCOPE)
    set(${out_options} "${options}" PARENT_SCOPE)
    set(${out_imported} "${imported}" PARENT_SCOPE)
endfunction()

function(_snedara_share_precompiled_header target)
    _snedara_compile_usage(${target} key definitions options imported)
    if(key STREQUAL "<unknown>")
        return() # compiled with what cannot be told here: no shared header
    endif()
    string(SHA1 key "${key}")
    get_property(owner GLOBAL PROPERTY snedara_pch_${key})
    if(NOT owner)
        get_property(count GLOBAL PROPERTY snedara_pch_count)
        math(EXPR count "${count} + 1")
        set_property(GLOBAL PROPERTY snedara_pch_count ${count})
        set(owner snedara_pch_${count})
        add_library(${owner} STATIC ${CMAKE_SOURCE_DIR}/cmake/precompiled.cpp)
        set_target_properties(${owner} PROPERTIES AUTOMOC OFF)
        target_compile_definitions(${owner} PRIVATE ${definitions})
        target_compile_options(${owner} PRIVATE ${options})
        target_link_libraries(${owner} PRIVATE ${imported})
        set(headers ${CMAKE_SOURCE_DIR}/cmake/precompiled.h)
        if(imported MATCHES "GTest::")
            list(APPEND headers <gtest/gtest.h>)
        endif()
        target_precompile_headers(${owner} PRIVATE ${headers})
        set_property(GLOBAL PROPERTY snedara_pch_${key} ${owner})
    endif()
    target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()

# Off by default: on a unity batch of 16 files, loading a precompiled header of 190 MB costs
# three seconds of system time and saves no user time, a file compiled alone breaks even, and
# each of the nineteen headers takes 26 s of processor time to make. Without them every file
# still reads the same headers first, so that it compiles the same either way.
option(SNEDARA_PRECOMPILED_HEADERS "Precompile the headers most files include" OFF)

function(_snedara_include_common_headers target)
    _snedara_compile_usage(${target} key definitions options imported)
    if(key STREQUAL "<unknown>")
        return()
    endif()
    target_compile_options(${target} PRIVATE
                           "SHELL:-include \"${CMAKE_SOURCE_DIR}/cmake/precompiled.h\"")
    if(imported MATCHES "GTest::")
        target_compile_options(${target} PRIVATE "SHELL:-include gtest/gtest.h")
    endif()
endfunction()

# Every target defined in the folder and the folders below it.
function(snedara_targets_below dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir ${subdirs})
        snedara_targets_below(${subdir} below)
        list(APPEND targets ${below})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Every library, program and test below the folder.
function(snedara_precompile_headers_below dir)
    snedara_targets_below(${dir} targets)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        get_target_property(own ${target} PRECOMPILE_HEADERS)
        if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|EXECUTABLE)$" AND NOT own
           AND NOT target MATCHES "^snedara_pch_")
            if(SNEDARA_PRECOMPILED_HEADERS)
                _snedara_share_precompiled_header(${target})
            else()
                _snedara_include_common_headers(${target})
            endif()
        endif()
    endforeach()
endfunction()
