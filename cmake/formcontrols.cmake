# Writes formcontrols.h: the main window's designed controls and menu entries, each found by
# its name in the window's object tree. Tests reach the controls as any tool outside the
# program would, by name, without the form's generated class.
function(qrd_form_controls ui_file out_file)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ui_file})
  file(READ ${ui_file} ui)
  string(REGEX MATCHALL "<widget class=\"[A-Za-z]+\" name=\"[A-Za-z0-9_]+\"" widgets "${ui}")
  string(REGEX MATCHALL "<action name=\"[A-Za-z0-9_]+\"" actions "${ui}")
  set(members "")
  foreach(w IN LISTS widgets)
    string(REGEX REPLACE "<widget class=\"([A-Za-z]+)\" name=\"([A-Za-z0-9_]+)\"" "\\1;\\2" pair "${w}")
    list(GET pair 0 class)
    list(GET pair 1 name)
    if(NOT class STREQUAL "QMainWindow")
      string(APPEND members "    ${class} *${name} = find<${class}>(\"${name}\");\n")
    endif()
  endforeach()
  foreach(a IN LISTS actions)
    string(REGEX REPLACE "<action name=\"([A-Za-z0-9_]+)\"" "\\1" name "${a}")
    string(APPEND members "    QAction *${name} = find<QAction>(\"${name}\");\n")
  endforeach()
  file(WRITE ${out_file}.new "// Made from ${ui_file} when the build is configured.
#pragma once
#include \"window/app/clickableimage.h\"
#include <QtWidgets>

struct FormControls {
    explicit FormControls(QObject &window) : window_(window) {}
    template <typename T> T *find(const char *name) const
    {
        T *found = window_.findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal(\"no control %s\", name);
        return found;
    }
    QObject &window_;
${members}};
")
  configure_file(${out_file}.new ${out_file} COPYONLY)
endfunction()
