// The message-log panel along the bottom of the window.
#pragma once

#include "app/message_log.h"

void draw_log_panel(MessageLog& log);
