#pragma once

// The keys of the settings store ("Group/Key") that the program's parts
// share, each named once.
namespace OmSettingKeys {

inline constexpr char DoneAction[] = "Conversion/DoneAction";
inline constexpr char CpuAffinity[] = "Conversion/CPUAffinity";
inline constexpr char CudaEnabled[] = "Conversion/CUDAEnabled";
inline constexpr char AtiEnabled[] = "Conversion/ATIEnabled";
inline constexpr char AtiNoticeAtStartUp[] = "Conversion/ATISupportShowAtStartUp";
inline constexpr char DvdShowModeSel[] = "DVD/ShowModeSel";
inline constexpr char DvdLoadingMode[] = "DVD/DVDLoadingMode";
inline constexpr char DvdUseRegisteredMode[] = "DVD/useRegisterLoadingMode";
inline constexpr char DvdRegisteredMode[] = "DVD/RegisterDVDLoadingMode";
inline constexpr char PreviewSoundOn[] = "Preview/enableVolume";
inline constexpr char PreviewVolume[] = "Preview/volume";

} // namespace OmSettingKeys
