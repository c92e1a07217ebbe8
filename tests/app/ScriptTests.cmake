# The page script library's own tests: node runs it in a vm context, sympy is the oracle of
# its conic classification, and headless chromium runs it on a page. Each entry is skipped
# (exit code 77) when its reader is not installed.
find_program(NODE_EXECUTABLE NAMES node nodejs)
set(LUMBRA_SCRIPT_TESTS app.CommonScript app.CommonScriptConicOracle app.CommonScriptChromium app.ExamplePagesChromium
    app.MechanicsScript app.MechanicsScriptOracle app.MechanicsPageChromium app.DragPagesChromium
    app.InteractionPagesChromium app.InteractionRowsChromium app.LoadPagesChromium app.MotionPagesChromium
    app.ControlIdsChromium app.SliderSweepsChromium app.RepeatedDragsViewChromium app.DragSweepsChromium
    app.SketchedDragSweepsChromium
    app.EndlessCurvesChromium app.MeasuredVariablesChromium
    app.ValueMeasuresChromium)
if(NODE_EXECUTABLE)
  add_test(NAME app.CommonScript COMMAND ${NODE_EXECUTABLE} --test ${CMAKE_CURRENT_LIST_DIR}/common.test.js)
  add_test(NAME app.CommonScriptConicOracle
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/conic_oracle.py ${NODE_EXECUTABLE})
  add_test(NAME app.MechanicsScript COMMAND ${NODE_EXECUTABLE} --test ${CMAKE_CURRENT_LIST_DIR}/mechanicscommon.test.js)
  add_test(NAME app.MechanicsScriptOracle
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/mechanics_rk_oracle.py ${NODE_EXECUTABLE})
  add_test(NAME app.MechanicsPageChromium
           COMMAND ${NODE_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/mechanics_chromium.js $<TARGET_FILE:lumbra>
                   ${CMAKE_SOURCE_DIR}/examples/app_pendulum.lmb)
  set_tests_properties(app.MechanicsPageChromium PROPERTIES TIMEOUT 200)
  add_test(NAME app.CommonScriptChromium COMMAND ${NODE_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/chromium_page.js)
  set_tests_properties(app.CommonScriptChromium PROPERTIES TIMEOUT 150)
  # The pages of the examples app_*.lmb, written by the program itself.
  file(GLOB LUMBRA_APP_EXAMPLES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/examples/app_*.lmb)
  add_test(NAME app.ExamplePagesChromium
           COMMAND ${NODE_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/app_examples_chromium.js $<TARGET_FILE:lumbra>
                   ${LUMBRA_APP_EXAMPLES})
  set_tests_properties(app.ExamplePagesChromium PROPERTIES TIMEOUT 300)
  # Points dragged along their circle and segment, and a free point, in the example pages.
  add_test(NAME app.DragPagesChromium
           COMMAND ${NODE_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/drag_chromium.js $<TARGET_FILE:lumbra>
                   ${CMAKE_SOURCE_DIR}/examples)
  set_tests_properties(app.DragPagesChromium PROPERTIES TIMEOUT 200)
  # Every example page and the fixtures of the page's faults, driven by sliders, drags and Go
  # against the solved figure, and a screenshot against the drawing; the example pages and the
  # rows of the faults run as two tests, side by side.
  add_test(NAME app.InteractionPagesChromium
           COMMAND ${NODE_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/interaction_chromium.js $<TARGET_FILE:lumbra>
                   ${CMAKE_SOURCE_DIR}/examples examples)
  add_test(NAME app.InteractionRowsChromium
           COMMAND ${NODE_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/interaction_chromium.js $<TARGET_FILE:lumbra>
                   ${CMAKE_SOURCE_DIR}/examples rows)
  set_tests_properties(app.InteractionPagesChromium app.InteractionRowsChromium PROPERTIES TIMEOUT 1800 COST 1000)
  # Every example page and every page of the rows' programs opens on its solved figure at
  # seeds 1 to 10.
  add_test(NAME app.LoadPagesChromium
           COMMAND ${NODE_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/load_chromium.js $<TARGET_FILE:lumbra>
                   ${CMAKE_SOURCE_DIR}/examples)
  set_tests_properties(app.LoadPagesChromium PROPERTIES TIMEOUT 1800 COST 500)
  # Every simulation's page motion, run by the page's own loop on Go, against its drawing's
  # frames at seeds 1 to 10, the examples' simulations among them.
  add_test(NAME app.MotionPagesChromium
           COMMAND ${NODE_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/motion_chromium.js $<TARGET_FILE:lumbra>
                   ${CMAKE_SOURCE_DIR}/examples)
  set_tests_properties(app.MotionPagesChromium PROPERTIES TIMEOUT 900)
  # Variables named like other variables' controls keep controls of their own.
  add_test(NAME app.ControlIdsChromium
           COMMAND ${NODE_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/ids_chromium.js $<TARGET_FILE:lumbra>)
  set_tests_properties(app.ControlIdsChromium PROPERTIES TIMEOUT 600)
  # Sliders swept by their keys over their ranges against the solver's own runs, every slider of
  # the examples among them.
  add_test(NAME app.SliderSweepsChromium
           COMMAND ${NODE_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/sliders_chromium.js $<TARGET_FILE:lumbra>
                   ${CMAKE_SOURCE_DIR}/examples)
  set_tests_properties(app.SliderSweepsChromium PROPERTIES TIMEOUT 600)
  # Handles dragged through a branch's limit, and the handles of the example pages, against the
  # solver's own runs with the dragged point sketched where the pointer put it.
  add_test(NAME app.DragSweepsChromium
           COMMAND ${NODE_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/drags_chromium.js $<TARGET_FILE:lumbra>
                   ${CMAKE_SOURCE_DIR}/examples ${CMAKE_SOURCE_DIR}/tests/examples)
  set_tests_properties(app.DragSweepsChromium PROPERTIES TIMEOUT 600)
  # Every handle of the pages whose programs sketch their own points, at seeds 1 to 3: the run is
  # given the step's sketches in place of the program's own.
  add_test(NAME app.SketchedDragSweepsChromium
           COMMAND ${NODE_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/drags_chromium.js $<TARGET_FILE:lumbra>
                   ${CMAKE_CURRENT_LIST_DIR}/sketched)
  set_tests_properties(app.SketchedDragSweepsChromium PROPERTIES TIMEOUT 600
                       ENVIRONMENT "LUMBRA_DRAGS_ONLY=/sketched/;LUMBRA_DRAGS_SEEDS=1,2,3")
  # Turned and reflected images of graphs without a range drawn across the view the page shows,
  # panned and zoomed, and a point on one dragged beyond x = 10.
  add_test(NAME app.EndlessCurvesChromium
           COMMAND ${NODE_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/curves_chromium.js $<TARGET_FILE:lumbra>)
  set_tests_properties(app.EndlessCurvesChromium PROPERTIES TIMEOUT 300)
  # Repeated drags that grow a circumcircle far beyond its triangle do not grow the view without
  # bound; the handles stay pickable.
  add_test(NAME app.RepeatedDragsViewChromium
           COMMAND ${NODE_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/view_chromium.js $<TARGET_FILE:lumbra>)
  set_tests_properties(app.RepeatedDragsViewChromium PROPERTIES TIMEOUT 600)
  # A variable that one line reads whole from the rest of the figure is shown as a value, not
  # given a slider.
  add_test(NAME app.MeasuredVariablesChromium
           COMMAND ${NODE_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/measured_chromium.js $<TARGET_FILE:lumbra>)
  set_tests_properties(app.MeasuredVariablesChromium PROPERTIES TIMEOUT 300)
  # A value that measures the figure is computed and checked on the page's own figure.
  add_test(NAME app.ValueMeasuresChromium
           COMMAND ${NODE_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/value_measures_chromium.js $<TARGET_FILE:lumbra>)
  set_tests_properties(app.ValueMeasuresChromium PROPERTIES TIMEOUT 300)
else()
  foreach(name ${LUMBRA_SCRIPT_TESTS})
    add_test(NAME ${name} COMMAND sh -c "echo node is not installed; exit 77")
  endforeach()
endif()
set_tests_properties(${LUMBRA_SCRIPT_TESTS} PROPERTIES SKIP_RETURN_CODE 77)
