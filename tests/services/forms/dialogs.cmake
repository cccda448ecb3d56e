tolvarenne_test(dialog_form_tests LABELS dialogs WIDGETS SOURCES
  ${TEST_DIR}/dialogs_test.cpp)

# Escape on the favourite folders and rename dialogs.
tolvarenne_test(dialog_escape_tests LABELS answers dialogs WIDGETS SOURCES
  ${TEST_DIR}/dialog_escape_test.cpp)

# A click where the program put the pointer, within the double-click time,
# presses nothing; after it, the control.
tolvarenne_test(pointer_move_click_tests LABELS answers dialogs WIDGETS SOURCES
  ${TEST_DIR}/pointer_move_clicks_test.cpp)

# A check box's label clicks it; the About box and the Debugging options,
# each holding such a pair, close and go with the box focused.
tolvarenne_test(check_box_label_tests LABELS answers dialogs WIDGETS SOURCES
  ${TEST_DIR}/check_box_label_test.cpp)
