// Types of the peer page's writer, peerPage.mjs.
export const PEER_SCALE_LIMITS: { min: number; max: number };
export const WHEEL_ZOOM_FACTOR: number;
export function writePeerPage(dir: string): Promise<void>;
