#pragma once

#include "models/hub/model_provider_interface.h"

namespace cantiva {

// The web-service side of the hub. This is the start-up part only: on its own thread it
// reports that the network client is ready, which starts the rendering stage.
class NetworkProvider : public ModelProviderInterface {
  Q_OBJECT

 public:
  enum UPLOAD_TYPE { UPLOAD_CRASH_REPORT = 0, UPLOAD_CLOUD_TASK = 1 };
  Q_ENUM(UPLOAD_TYPE)

  // The requester's tag of a download, passed back unchanged in the replies.
  enum DOWNLOAD_TYPE {
    DOWNLOAD_USER_AVATAR = 0,
    DOWNLOAD_SINGER_HEAD = 1,
    DOWNLOAD_SINGER_TRACK_BG = 2,
    DOWNLOAD_SINGER_TRACK_ORIGINAL = 3,
    DOWNLOAD_CHATTER_AVATAR = 4,
    DOWNLOAD_UPDATE_PACKAGE = 5,
    DOWNLOAD_BANNER_IMAGE = 6,
    DOWNLOAD_BANNER_PROJECT = 12,
  };
  Q_ENUM(DOWNLOAD_TYPE)

  using ModelProviderInterface::ModelProviderInterface;

 public slots:
  void SlThreadInit() override;
};

}  // namespace cantiva
