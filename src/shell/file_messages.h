#pragma once

#include "platform/write_messages.h"
