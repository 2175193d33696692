# Files that others depend on (device program file, update package, PDF): what a target is, written beside its name, then moved over it.
target_sources(tarvplatform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/replacement_file.cpp ${CMAKE_CURRENT_LIST_DIR}/file_kind.cpp)
