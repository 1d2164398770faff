target_sources(unrar_objects PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/audio20.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unpack20.cpp
)
