# The core's sources: everything that needs no window (frames, the serial line, the parameter
# table, files, language files), for the program's core library and for the fuzz build's.
# QRD_PLATFORM names the platform layer (src/platform/<system>/).
set(QRD_CORE_SOURCES
  src/core/link/frames.cpp
  src/core/link/framing.h src/core/link/framing.cpp
  src/core/link/comm.h src/core/link/comm.cpp src/core/link/chunker.h src/core/link/chunker.cpp
  src/core/link/linepump.h src/platform/${QRD_PLATFORM}/comm.cpp
  src/core/link/ports.h src/platform/${QRD_PLATFORM}/ports.cpp
  src/platform/portwatch.h src/platform/${QRD_PLATFORM}/portwatch.cpp
  src/platform/files.h src/platform/${QRD_PLATFORM}/files.cpp
  src/platform/userfolders.h src/platform/${QRD_PLATFORM}/userfolders.cpp
  src/platform/console.h src/platform/${QRD_PLATFORM}/console.cpp
  src/core/link/session.h src/core/link/session.cpp
  src/core/link/trafficlog.h src/core/link/trafficlog.cpp
  src/core/params/wholenumber.cpp
  src/core/params/paramtable.cpp
  src/core/params/parameterset.cpp
  src/core/params/presets.h src/core/params/presets.cpp
  src/core/params/guards.h src/core/params/guards.cpp
  src/core/params/changeeffects.h src/core/params/changeeffects.cpp
  src/core/files/profile.cpp
  src/core/files/safefile.cpp
  src/core/files/textexport.cpp
  src/core/files/screenshotname.cpp
  src/core/files/backupstore.cpp
  src/core/files/history.h src/core/files/history.cpp
  src/core/files/ziparchive.h src/core/files/ziparchive.cpp
  src/core/files/supportbundle.h src/core/files/supportbundle.cpp
  src/core/files/settings.h src/core/files/settings.cpp
  src/core/lang/langfiles.cpp
  src/core/lang/captiontable.cpp
  src/core/lang/shoptexts.h src/core/lang/shoptexts.cpp
  src/core/lang/checklist.h src/core/lang/checklist.cpp
  src/core/lang/shownname.h src/core/lang/shownname.cpp
  src/core/logging.h src/core/errors.h
  src/core/paths/places.cpp
  src/core/system/termsignals.h src/platform/${QRD_PLATFORM}/termsignals.cpp
  src/core/diag/roots.h src/core/diag/doctor.h src/platform/${QRD_PLATFORM}/doctor.cpp
  src/core/diag/findings.h src/core/diag/findings.cpp
  src/core/diag/rights.h src/core/diag/rights.cpp
  src/core/diag/listen.h src/core/diag/listen.cpp
)
list(TRANSFORM QRD_CORE_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/)
