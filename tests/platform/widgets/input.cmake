# Keys and clicks made while the window is held wait and are handed over in
# order: the keys to what has the keys in their turn, the clicks where they
# were made when what lay there lies there still.
tolvarenne_test(waiting_input_tests LABELS answers layout WIDGETS SOURCES
  ${TEST_DIR}/waiting_input_test.cpp)

# A wheel notch over a closed list without the keys changes nothing in it.
tolvarenne_test(closed_list_wheel_tests LABELS answers WIDGETS SOURCES
  ${TEST_DIR}/closed_list_wheel_test.cpp)

# A click the window system sent a drop-down list that a key closed before
# the program got to it presses what shows where it was made, and waits
# while the window is held, as any click does.
tolvarenne_test(closed_popup_click_tests LABELS answers WIDGETS SOURCES
  ${TEST_DIR}/closed_popup_click_test.cpp)
