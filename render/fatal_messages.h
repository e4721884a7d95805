// The texts of the fatal graphics-device path: each is shown in a message box before the
// renderer is released and the process ends with exit code 1.
#pragma once

#include <string_view>

namespace fatal_messages {

// Every text here except the two loader-function ones keeps one layout: a bracketed heading naming
// the setup step, a blank line, then lines indented by three spaces and "> ", the last one saying
// the program ends.
inline constexpr std::u16string_view no_validation_layer =
    u"[ 検証レイヤー取得中 ... ]\n\n   > \"VK_LAYER_KHRONOS_validation\" が見つかりません。\n   > 終了します。";
// This text and the next quote the Vulkan header macro names, not the extension strings those
// macros expand to.
inline constexpr std::u16string_view no_surface_extension =
    u"[ インスタンス・エクステンション取得中 ... ]\n\n   > \"VK_KHR_SURFACE_EXTENSION_NAME\" が見つかりません。\n   > 終了します。";
inline constexpr std::u16string_view no_xcb_surface_extension =
    u"[ インスタンス・エクステンション取得中 ... ]\n\n   > \"VK_KHR_XCB_SURFACE_EXTENSION_NAME\" が見つかりません。\n   > 終了します。";
// This text and the next two cover separate outcomes of creating the instance: no driver found, a
// requested extension missing, or any other failure.
inline constexpr std::u16string_view no_icd =
    u"[ Vulkanインスタンス作成中 ... ]\n\n   > ICD が見つかりません。\n   > 終了します。";
inline constexpr std::u16string_view instance_extension_missing =
    u"[ Vulkanインスタンス作成 ... ]\n\n   > 拡張機能が見つかりません。\n   > 終了します。";
inline constexpr std::u16string_view instance_failed =
    u"[ Vulkanインスタンス作成中 ... ]\n\n   > インスタンスの作成に失敗しました。\n   > 終了します。";
inline constexpr std::u16string_view no_physical_device =
    u"[ 物理デバイス取得中 ... ]\n\n   > 物理デバイスの取得に失敗しました。\n   > 終了します。";
inline constexpr std::u16string_view no_swapchain_extension =
    u"[ デバイス・エクステンション取得中 ... ]\n\n   > \"VK_KHR_SWAPCHAIN_EXTENSION_NAME\" が見つかりません。\n   > 終了します。";
// The two debug-messenger texts that follow cover two outcomes of the same step: memory exhaustion
// and any other error from the create call.
inline constexpr std::u16string_view debug_functions_missing =
    u"[ デバッグ用関数のポインタ取得中 ... ]\n\n   > \"VK_EXT_debug_utils\" の関数の取得に失敗しました。\n   > 終了します。";
inline constexpr std::u16string_view messenger_out_of_memory =
    u"[ デバッグメッセンジャー作成中 ... ]\n\n   > メモリの取得に失敗しました。\n   > 終了します。";
inline constexpr std::u16string_view messenger_failed =
    u"[ デバッグメッセンジャー作成中 ... ]\n\n   > \"CreateDebugUtilsMessengerEXT\" の呼び出しでエラーが発生しました。\n   > 終了します。";
// Unlike the others, this text and the next have no heading and no closing line; each names only
// the loader lookup that failed.
inline constexpr std::u16string_view instance_proc_missing = u"vkGetInstanceProcAddr でエラー が発生しました。";
inline constexpr std::u16string_view device_proc_missing = u"vkGetDeviceProcAddr でエラー が発生しました。";
inline constexpr std::u16string_view no_queue_family =
    u"[ キューの取得中 ... ]\n\n   > 対応しているキューが見つかりません。\n   > 終了します。";
inline constexpr std::u16string_view no_present_mode =
    u"[ スワップチェーン作成中 ... ]\n\n   > 最適なプレゼントモードが見つかりませんでした。\n   > 終了します。";
// This text shares its heading with buffer_failed below, so the reason line is what tells a memory
// failure from a buffer-creation failure.
inline constexpr std::u16string_view out_of_gpu_memory =
    u"[ GPUメモリ取得中 ... ]\n\n   > \"メモリの取得ができませんでした。\n   > 終了します。";

// Failures the original left unexamined; a null handle from any of them would be used later.
inline constexpr std::u16string_view no_surface_format =
    u"[ スワップチェーン作成中 ... ]\n\n   > サーフェスのフォーマットが見つかりません。\n   > 終了します。";
// From here on, each text names one object-creation step; the heading gives the step and the
// second line says which object could not be made.
inline constexpr std::u16string_view surface_failed =
    u"[ サーフェス作成中 ... ]\n\n   > サーフェスの作成に失敗しました。\n   > 終了します。";
inline constexpr std::u16string_view device_failed =
    u"[ 論理デバイス作成中 ... ]\n\n   > 論理デバイスの作成に失敗しました。\n   > 終了します。";
inline constexpr std::u16string_view sync_objects_failed =
    u"[ 同期オブジェクト作成中 ... ]\n\n   > フェンスまたはセマフォの作成に失敗しました。\n   > 終了します。";
inline constexpr std::u16string_view command_pool_failed =
    u"[ コマンドプール作成中 ... ]\n\n   > コマンドプールの作成に失敗しました。\n   > 終了します。";
// This text shares its heading with no_surface_format and no_present_mode, so the three differ
// only in their reason line.
inline constexpr std::u16string_view swapchain_failed =
    u"[ スワップチェーン作成中 ... ]\n\n   > スワップチェーンの作成に失敗しました。\n   > 終了します。";
inline constexpr std::u16string_view image_failed =
    u"[ イメージ作成中 ... ]\n\n   > イメージまたはイメージ・ビューの作成に失敗しました。\n   > 終了します。";
inline constexpr std::u16string_view shader_module_failed =
    u"[ シェーダモジュール作成中 ... ]\n\n   > シェーダモジュールの作成に失敗しました。\n   > 終了します。";
// One text covers both descriptor-set layouts and pipeline layouts, so the message alone does not
// say which of the two failed.
inline constexpr std::u16string_view layout_failed =
    u"[ レイアウト作成中 ... ]\n\n   > ディスクリプタ・セット・レイアウトまたはパイプライン・レイアウトの作成に失敗しました。\n   > 終了します。";
inline constexpr std::u16string_view render_pass_failed =
    u"[ レンダーパス作成中 ... ]\n\n   > レンダーパスの作成に失敗しました。\n   > 終了します。";
inline constexpr std::u16string_view pipeline_failed =
    u"[ パイプライン作成中 ... ]\n\n   > パイプラインの作成に失敗しました。\n   > 終了します。";
inline constexpr std::u16string_view descriptor_failed =
    u"[ ディスクリプタ作成中 ... ]\n\n   > ディスクリプタ・プールまたはセットの作成に失敗しました。\n   > 終了します。";
inline constexpr std::u16string_view framebuffer_failed =
    u"[ フレームバッファ作成中 ... ]\n\n   > フレームバッファの作成に失敗しました。\n   > 終了します。";
inline constexpr std::u16string_view buffer_failed =
    u"[ GPUメモリ取得中 ... ]\n\n   > バッファの作成に失敗しました。\n   > 終了します。";
// The device stopped working while drawing, or its work did not finish in time.
inline constexpr std::u16string_view device_lost =
    u"[ 描画中 ... ]\n\n   > グラフィックスデバイスが応答しません。\n   > 終了します。";
// vk_init_stb_font shows this text for every failure it checks: the command pool, command buffer,
// image, image memory, staging buffer, image view or sampler.
inline constexpr std::u16string_view font_texture_failed =
    u"[ フォント読み込み中 ... ]\n\n   > フォントテクスチャの作成に失敗しました。\n   > 終了します。";

} // namespace fatal_messages
