// The per-user settings store: the separator and the eight switches.
#pragma once
