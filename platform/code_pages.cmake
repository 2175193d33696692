# Windows code pages: the ANSI code page and conversion of text to and from its bytes.
target_sources(tarvplatform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/code_pages.cpp)
