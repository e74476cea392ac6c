// The database file beside the program and its reference tables.
#pragma once
