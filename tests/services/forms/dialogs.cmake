tolvarenne_test(dialog_form_tests LABELS dialogs WIDGETS SOURCES
  ${TEST_DIR}/dialogs_test.cpp)

# Escape on the favourite folders and rename dialogs.
tolvarenne_test(dialog_escape_tests LABELS answers dialogs WIDGETS SOURCES
  ${TEST_DIR}/dialog_escape_test.cpp)

# The second click of a double-click whose first closed what it was made on
# presses nothing beneath, nor where the program put the pointer; any other
# click presses what it lands on.
tolvarenne_test(pointer_move_click_tests LABELS answers dialogs WIDGETS SOURCES
  ${TEST_DIR}/pointer_move_clicks_test.cpp)

# A check box's label clicks it; the About box and the Debugging options,
# each holding such a pair, close and go with the box focused.
tolvarenne_test(check_box_label_tests LABELS answers dialogs WIDGETS SOURCES
  ${TEST_DIR}/check_box_label_test.cpp)
