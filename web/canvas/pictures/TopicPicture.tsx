import type { NodeImage } from '../../model/types';
import { usePictureCopy } from './usePictureCopy';

/** A topic's picture, drawn from the copy made for its size on screen; the topic keeps the original. */
export function TopicPicture({ image, shownWidth }: { image: NodeImage; shownWidth: number }) {
  const url = usePictureCopy(image.src, image.naturalWidth, shownWidth);
  return <img src={url} alt="" draggable={false} />;
}
