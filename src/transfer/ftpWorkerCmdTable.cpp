// The command that runs each task type, and which commands may be stopped
// mid-transfer by an end request of the pool.
#include "transfer/FtpWorkerBase.h"
#include "transfer/ftpWorkerCommands.h"
#include "transfer/ftpWorkerThreadPool.h"

namespace vostrell {

std::unique_ptr<ftpWorkerCmdBase> CreateWorkerCommand(FtpWorkerBase& facade, ftpWorkerMsg& job,
                                                      FtpCurlInfo& curlInfo,
                                                      bool& mustEndCallback) {
    FtpCurlInfo* holder = &curlInfo;
    mustEndCallback = false;
    switch (job.taskType) {
        case TASK_GET_FILE:
            return std::make_unique<ftpWorkerCmdGet>(holder);
        case TASK_GET_BUFFER:
        case TASK_GET_STREAM:
        case TASK_GET_ZIP_STREAM:
            return std::make_unique<ftpWorkerCmdGetBuf>(holder);
        case TASK_GET_FILE_INFO:
            return std::make_unique<ftpWorkerCmdInfo>(holder);
        case TASK_PUT_FILE:
            mustEndCallback = true;
            if (job.protocol == PROTOCOL_HTTP || job.protocol == PROTOCOL_HTTPS)
                return std::make_unique<ftpWorkerCmdHttpPut>(holder);
            return std::make_unique<ftpWorkerCmdPut>(holder);
        case TASK_PUT_FOLDER:
            mustEndCallback = true;
            return std::make_unique<ftpWorkerCmdPutFolder>(holder, &facade);
        case TASK_PUT_BUFFER:
            return std::make_unique<ftpWorkerCmdPutBuf>(holder);
        case TASK_PUT_NEW_DIR:
            return std::make_unique<ftpWorkerCmdMkd>(holder);
        case TASK_RENAME:
            return std::make_unique<ftpWorkerCmdRename>(holder);
        case TASK_DELETE_FILE:
            return std::make_unique<ftpWorkerCmdDele>(holder);
        case TASK_DEL_FOLDER:
            return std::make_unique<ftpWorkerCmdRmd>(holder);
        case TASK_DEL_FOLDER_WITH_CONTENT:
            return std::make_unique<ftpWorkerCmdRmd>(holder, true);
        case TASK_CHMOD:
            return std::make_unique<ftpWorkerCmdChmod>(holder);
        case TASK_DIR_LISTING:
            return std::make_unique<ftpWorkerCmdRdir>(holder);
        case TASK_POST_REQUEST: {
            auto command = std::make_unique<ftpWorkerCmdPost>(holder);
            command->httpAuthMode = facade.GetHttpAuthMode();
            return command;
        }
        case TASK_HTTP_GET: {
            auto command = std::make_unique<ftpWorkerCmdHttpGet>(holder);
            command->httpAuthMode = facade.GetHttpAuthMode();
            return command;
        }
        default:
            return nullptr;
    }
}

}  // namespace vostrell
