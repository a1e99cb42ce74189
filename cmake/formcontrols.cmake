# Writes formcontrols.h: the main window's designed controls and menu entries, each found by
# its name in the window's object tree. Tests reach the controls as any tool outside the
# program would, by name, without the form's generated class.
function(qrd_form_controls ui_file out_file)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ui_file})
  file(READ ${ui_file} ui)
  string(REGEX MATCHALL "<widget class=\"[A-Za-z]+\" name=\"[A-Za-z0-9_]+\"" widgets "${ui}")
  string(REGEX MATCHALL "<action name=\"[A-Za-z0-9_]+\"" actions "${ui}")
  set(members "")
  set(classes QAction)
  foreach(w IN LISTS widgets)
    string(REGEX REPLACE "<widget class=\"([A-Za-z]+)\" name=\"([A-Za-z0-9_]+)\"" "\\1;\\2" pair "${w}")
    list(GET pair 0 class)
    list(GET pair 1 name)
    if(NOT class STREQUAL "QMainWindow")
      string(APPEND members "    ${class} *${name} = find<${class}>(\"${name}\");\n")
      if(class MATCHES "^Q")
        list(APPEND classes ${class})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES classes)
  list(SORT classes)
  set(includes "")
  foreach(class IN LISTS classes)
    string(APPEND includes "#include <${class}>\n")
  endforeach()
  foreach(a IN LISTS actions)
    string(REGEX REPLACE "<action name=\"([A-Za-z0-9_]+)\"" "\\1" name "${a}")
    string(APPEND members "    QAction *${name} = find<QAction>(\"${name}\");\n")
  endforeach()
  file(WRITE ${out_file}.new "// Made from ${ui_file} when the build is configured.
#pragma once
#include \"window/app/clickableimage.h\"
${includes}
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
