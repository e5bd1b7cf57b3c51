// The four operations through which every document, import and export file passes. Two backends carry
// them out: the desktop program's dialogs and files, and the browser's file input and downloads.

export interface OpenedTextFile {
  name: string;
  text: string;
}

export interface OpenedBinaryFile {
  name: string;
  buffer: ArrayBuffer;
}

export const DOCUMENT_ACCEPT = '.qvplan,application/json';

export interface FileBackend {
  /** The chosen file decoded as UTF-8, or null when the user cancelled. */
  openTextFile(accept?: string): Promise<OpenedTextFile | null>;
  openBinaryFile(accept: string): Promise<OpenedBinaryFile | null>;
  /** True when the file was written (in a browser: the download started), false when the user cancelled. */
  saveTextFile(fileName: string, text: string, mimeType?: string): Promise<boolean>;
  saveBinaryFile(fileName: string, blob: Blob): Promise<boolean>;
  /** The document a file from `openTextFile` became, so that later dialogs for it start beside that file. */
  documentOpened(docId: string, file: OpenedTextFile): void;
}
