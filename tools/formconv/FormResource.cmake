# add_form_resource(<target> NAME <resource> SOURCE <file.form>)
#
# Converts the text form description <file.form> (relative to the calling folder) into the
# binary form stream at build time, with the form converter, and embeds the stream in
# <target> as the Qt resource ":/<resource>", which TForm::ReadForm("<resource>") reads.
function(add_form_resource target)
  cmake_parse_arguments(PARSE_ARGV 1 form "" "NAME;SOURCE" "")
  if(NOT form_NAME OR NOT form_SOURCE)
    message(FATAL_ERROR "add_form_resource: NAME and SOURCE are required")
  endif()
  get_filename_component(source "${form_SOURCE}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  set(stream "${CMAKE_CURRENT_BINARY_DIR}/forms/${form_NAME}")
  add_custom_command(
    OUTPUT "${stream}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/forms"
    COMMAND formconv "${source}" "${stream}"
    DEPENDS formconv "${source}"
    COMMENT "Converting form description ${form_SOURCE} into resource ${form_NAME}"
    VERBATIM)
  qt_add_resources(${target} "form_${form_NAME}" PREFIX / BASE "${CMAKE_CURRENT_BINARY_DIR}/forms" FILES "${stream}")
endfunction()

# add_form_header(<target> SOURCE <file.form> HEADER <include path> [PLAIN_QT])
#
# Makes from <file.form>, at build time, the header that <target>'s sources include as
# "<include path>": the form class's controls and handlers (FormCode.h), or with PLAIN_QT the
# window in plain Qt Widgets. Its folder is one of <target>'s include folders, and of those that
# link <target>.
function(add_form_header target)
  cmake_parse_arguments(PARSE_ARGV 1 form "PLAIN_QT" "SOURCE;HEADER" "")
  if(NOT form_SOURCE OR NOT form_HEADER)
    message(FATAL_ERROR "add_form_header: SOURCE and HEADER are required")
  endif()
  get_filename_component(source "${form_SOURCE}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  set(root "${CMAKE_CURRENT_BINARY_DIR}/form_headers")
  set(header "${root}/${form_HEADER}")
  get_filename_component(folder "${header}" DIRECTORY)
  if(form_PLAIN_QT)
    set(mode --plain-qt)
  else()
    set(mode --controls)
  endif()
  add_custom_command(
    OUTPUT "${header}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${folder}"
    COMMAND formconv ${mode} "${source}" "${header}"
    DEPENDS formconv "${source}"
    COMMENT "Making ${form_HEADER} from form description ${form_SOURCE}"
    VERBATIM)
  target_sources(${target} PRIVATE "${header}")
  target_include_directories(${target} PUBLIC "$<BUILD_INTERFACE:${root}>")
endfunction()
