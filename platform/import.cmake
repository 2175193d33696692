# Log import: the file search with attribute words, reading a whole file.
target_sources(tarvplatform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/file_search.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_reading.cpp
)
