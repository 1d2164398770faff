target_sources(unrar_objects PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/unpack15.cpp
)
