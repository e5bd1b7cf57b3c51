import { useEditor, useUi } from '../../canvas/editor/EditorContext';
import { LinkEditor } from './LinkEditor';

/** The link editor of the request the topic editor made; the commit goes to the link flow. */
export function LinkContainer() {
  const editor = useEditor();
  const request = useUi((s) => s.linkRequest);
  return (
    <LinkEditor
      open={request !== null}
      initialText={request?.selectedText ?? ''}
      pos={request?.pos ?? null}
      onCommit={(text, url) => {
        if (request) editor.flows.insertLink(request, text, url);
        editor.ui.getState().closeLinkEditor();
      }}
      onClose={() => editor.ui.getState().closeLinkEditor()}
    />
  );
}
