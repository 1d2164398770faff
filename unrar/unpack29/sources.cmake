target_sources(unrar PRIVATE ${CMAKE_CURRENT_LIST_DIR}/unpack29.cpp)
