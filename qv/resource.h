// Resource numbers of qv.exe.
#pragma once

#define IDI_QV 101
