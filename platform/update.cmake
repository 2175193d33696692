# Update service: starting the downloaded update package.
target_sources(tarvplatform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/shell_start.cpp)
if(WIN32)
    target_link_libraries(tarvplatform PRIVATE shell32)
endif()
