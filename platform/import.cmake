# Log import: the file search with attribute words, reading a whole file, the ANSI code page.
target_sources(tarvplatform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/file_search.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_reading.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ansi_code_page.cpp
)
