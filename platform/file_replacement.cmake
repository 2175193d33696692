# Files that others depend on (device program file, update package): written beside their name, then moved over it.
target_sources(tarvplatform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/replacement_file.cpp)
