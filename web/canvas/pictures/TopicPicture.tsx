import type { NodeImage } from '../../model/types';
import { usePictureCopy } from './usePictureCopy';

/** A topic's picture, drawn from the copy made for its size on screen; the topic keeps the original. */
export function TopicPicture({ image, shownWidth }: { image: NodeImage; shownWidth: number }) {
  const url = usePictureCopy(image.src, image.naturalWidth, shownWidth);
  // Sized by the original before any source has loaded, so the box measures the same with or without one.
  const size =
    image.naturalWidth > 0 && image.naturalHeight > 0
      ? { width: image.naturalWidth, height: image.naturalHeight }
      : {};
  return <img src={url === null ? undefined : url} alt="" draggable={false} {...size} />;
}
