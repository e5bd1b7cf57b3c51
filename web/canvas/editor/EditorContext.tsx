import { createContext, useContext, type ReactNode } from 'react';
import { useStore } from 'zustand';
import type { Editor } from './editor';
import type { UiState } from './uiStore';
import type { CanvasState } from './canvasStore';

const EditorContext = createContext<Editor | null>(null);

export function EditorProvider({ editor, children }: { editor: Editor; children: ReactNode }) {
  return <EditorContext.Provider value={editor}>{children}</EditorContext.Provider>;
}

export function useEditor(): Editor {
  const editor = useContext(EditorContext);
  if (!editor) throw new Error('useEditor outside an EditorProvider');
  return editor;
}

/** A value of the interface state, redrawing when it changes. */
export function useUi<T>(select: (state: UiState) => T): T {
  return useStore(useEditor().ui, select);
}

/** A value of the canvas state, redrawing when it changes. */
export function useCanvasState<T>(select: (state: CanvasState) => T): T {
  return useStore(useEditor().canvas.state, select);
}
