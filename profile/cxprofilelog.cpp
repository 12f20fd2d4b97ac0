/*
 * Defines the logging category, which Qt's filter rules address as transcoder.profile.
 */
#include "cxprofilelog.h"

Q_LOGGING_CATEGORY(lcCxProfile, "transcoder.profile")
