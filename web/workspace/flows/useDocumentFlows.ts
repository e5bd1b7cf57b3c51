import { useEffect, useState } from 'react';
import { useDocStore } from '../../model';
import { createDocumentFlows, pageFlowDependencies, type DocumentFlows } from './documentFlows';
import type { LaterSeams } from './flowDependencies';

/**
 * The document flows of the application root, created once so that views receiving them keep stable callbacks.
 * Later Parts pass their services in `seams`; missing ones keep their stand-ins.
 */
export function useDocumentFlows(seams: Partial<LaterSeams> = {}): DocumentFlows {
  const [flows] = useState(() => createDocumentFlows(pageFlowDependencies(useDocStore, seams)));
  return flows;
}

/** Installs the window's paste handler: an image pasted outside fields goes onto the one selected topic. */
export function useImagePaste(flows: Pick<DocumentFlows, 'handleImagePaste'>): void {
  useEffect(() => {
    const onPaste = (event: ClipboardEvent) => void flows.handleImagePaste(event);
    window.addEventListener('paste', onPaste);
    return () => window.removeEventListener('paste', onPaste);
  }, [flows]);
}
