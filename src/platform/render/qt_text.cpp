#include "platform/render/qt_text.h"
