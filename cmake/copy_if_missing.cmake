# Copies SRC to DST only when DST does not exist yet, so that a file the user saved
# beside the program is never replaced by a rebuild.
if(NOT EXISTS "${DST}")
  configure_file("${SRC}" "${DST}" COPYONLY)
endif()
