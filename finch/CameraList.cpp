#include "finch/CameraList.h"

#include "finch/FinCamera.h"

namespace finch {

CameraList::CameraList() = default;
CameraList::~CameraList() = default;

}  // namespace finch
