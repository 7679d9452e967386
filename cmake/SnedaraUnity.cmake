# Unity builds: each library, program and test compiles its files a batch at a time, so that
# the precompiled header is loaded and the templates they share are compiled once per batch
# instead of once per file. A build from scratch takes about a third of the processor time.
option(SNEDARA_UNITY_BUILD "Compile the files of each target in batches" ON)
set(CMAKE_UNITY_BUILD ${SNEDARA_UNITY_BUILD})
set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)

# Files compiled on their own: a file-local helper of theirs shares its name with another
# file's of the same target.
set(SNEDARA_UNITY_APART
    src/database/remakes.cpp
    src/menureq/frmparammt.cpp
    src/menureq/print/cookproducts.cpp
    src/menureq/print/okudheader.cpp
    src/menureq/print/okudproducts.cpp
    src/stock/frmavtprich.cpp
    src/stock/frmpfsch_commands.cpp)

# Every library, program and test below the folder: the files listed above are taken out of
# the batches.
function(snedara_unity_apart_below dir)
    if(NOT SNEDARA_UNITY_BUILD)
        return()
    endif()
    list(TRANSFORM SNEDARA_UNITY_APART PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE apart)
    snedara_targets_below(${dir} targets)
    foreach(target ${targets})
        get_target_property(sources ${target} SOURCES)
        get_target_property(source_dir ${target} SOURCE_DIR)
        foreach(source ${sources})
            cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE
                       OUTPUT_VARIABLE path)
            if(path IN_LIST apart)
                set_source_files_properties(${path} TARGET_DIRECTORY ${target}
                                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
            endif()
        endforeach()
    endforeach()
endfunction()
