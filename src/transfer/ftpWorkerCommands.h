// Every command class of the transfer engine, for the worker thread.
#pragma once

#include "transfer/ftpWorkerCmdBase.h"
#include "transfer/ftpWorkerCmd_GET.h"
#include "transfer/ftpWorkerCmd_LIST.h"
#include "transfer/ftpWorkerCmd_POST.h"
#include "transfer/ftpWorkerCmd_PUT.h"
#include "transfer/ftpWorkerCmd_REMOTE.h"
