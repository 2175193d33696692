# Protocols: the Documents folder for the PDF save dialog.
target_sources(tarvplatform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/documents_folder.cpp)
if(WIN32)
    target_link_libraries(tarvplatform PRIVATE shell32)
endif()
