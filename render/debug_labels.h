// Debug labels around recorded commands, for the debug switch's tools; nothing without the
// debug-utils entry points.
#pragma once

#include "render/renderer_state.h"

inline void begin_label(const RendererState& r, VkCommandBuffer cmd, const char* name, float red, float green,
                        float blue, float alpha)
{
    if (r.vkCmdBeginDebugUtilsLabelEXT == nullptr) {
        return;
    }
    VkDebugUtilsLabelEXT label{};
    label.sType = VK_STRUCTURE_TYPE_DEBUG_UTILS_LABEL_EXT;
    label.pLabelName = name;
    label.color[0] = red;
    label.color[1] = green;
    label.color[2] = blue;
    label.color[3] = alpha;
    r.vkCmdBeginDebugUtilsLabelEXT(cmd, &label);
}

inline void end_label(const RendererState& r, VkCommandBuffer cmd)
{
    if (r.vkCmdEndDebugUtilsLabelEXT != nullptr) {
        r.vkCmdEndDebugUtilsLabelEXT(cmd);
    }
}

// Names a command buffer for the debug tools; nothing without the debug-utils entry points.
inline void name_command_buffer(const RendererState& r, VkCommandBuffer cmd, const char* name)
{
    if (r.vkSetDebugUtilsObjectNameEXT == nullptr) {
        return;
    }
    VkDebugUtilsObjectNameInfoEXT info{};
    info.sType = VK_STRUCTURE_TYPE_DEBUG_UTILS_OBJECT_NAME_INFO_EXT;
    info.objectType = VK_OBJECT_TYPE_COMMAND_BUFFER;
    info.objectHandle = reinterpret_cast<uint64_t>(cmd);
    info.pObjectName = name;
    r.vkSetDebugUtilsObjectNameEXT(r.device, &info);
}
