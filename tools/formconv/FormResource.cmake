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
