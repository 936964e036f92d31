# A library or program of the user interface: moc on, Qt's keywords off.
function(pellora_qt_target target)
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
endfunction()

# A Qt Test program, run without a display and with its own settings file, so
# no test ever touches the user's settings or home.
function(pellora_qt_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  pellora_qt_target(${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test project_warnings)
  set(home ${CMAKE_CURRENT_BINARY_DIR}/${name}.home)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;PELLORA_INI=${home}/PELLORA.INI;XDG_CONFIG_HOME=${home}/config;XDG_CACHE_HOME=${home}/cache;XDG_STATE_HOME=${home}/state;HOME=${home}")
endfunction()
