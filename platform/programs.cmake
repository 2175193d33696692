# Heat-up programs: where the device program file goes on the picked drive.
target_sources(tarvplatform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/volume_root.cpp)
