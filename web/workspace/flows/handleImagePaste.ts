import { classifyKeyTarget, isFieldKind } from '../../canvas/editor/keyTarget';
import type { PasteEventLike } from '../../canvas/editor/editor';
import { errorMessage, type FlowDependencies } from './flowDependencies';

export type { PasteEventLike };

/**
 * The window's paste: an image goes onto the one selected topic; fields and other pastes are left alone.
 * The desktop's web view hands every paste over without its image, so there the shell reads it instead.
 * A picture that cannot be taken is reported: a paste that changes nothing looks like a key not pressed.
 */
export async function handleImagePaste(deps: FlowDependencies, event: PasteEventLike): Promise<void> {
  if (isFieldKind(classifyKeyTarget(event.target))) return;
  const state = deps.store.getState();
  const selected = [...state.selectedIds].filter((id) => Object.hasOwn(state.doc.nodes, id));
  if (selected.length !== 1) return;
  const items = event.clipboardData?.items;
  if (!items) return;
  // The topic is the one selected at paste time, whatever is selected when decoding ends.
  const [topicId] = selected;
  let image;
  try {
    image = (await deps.images.imageFromClipboard(items)) ?? (await deps.images.imageFromDesktopClipboard());
  } catch (reason) {
    deps.alert(deps.t('canvas.imagePasteFailed', { error: errorMessage(reason) }));
    return;
  }
  if (image) deps.store.getState().setImage(topicId, image);
}
