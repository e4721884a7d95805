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
