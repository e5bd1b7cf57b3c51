import { useState } from 'react';
import type { KeyboardEvent, MouseEvent } from 'react';
import { useI18n, type MessageKey } from '../../i18n';
import { getPalette, palettePresets } from '../../layout';
import { nodeOf } from '../../model';
import type { DocActions } from '../../model';
import type { MapDocument, MapNode, NodeImage, TaskPriority } from '../../model/types';
import { IconPicker } from '../icons/IconPicker';
import { useComposingField } from '../shared/composingField';
import { useFieldDraft } from '../shared/useFieldDraft';
import { ImageWidthField } from './ImageWidthField';
import { InspectorSection } from './InspectorSection';
import { DEFAULT_IMAGE_WIDTH, hasOwnColor, taskLabelKey } from './inspectorFields';
import './NodeInspector.css';

export type InspectorActions = Pick<
  DocActions,
  | 'rename'
  | 'setIcon'
  | 'setImage'
  | 'setImageDisplayWidth'
  | 'setPalette'
  | 'setPaletteIndex'
  | 'toggleTask'
  | 'setTaskPriority'
  | 'setManualPosition'
  | 'setNote'
>;

export interface NodeInspectorProps {
  doc: MapDocument;
  /** The primary selection, or null. */
  nodeId: string | null;
  actions: InspectorActions;
  /** Asks the user for an image: the chosen one, or nothing when cancelled. */
  onPickImage: () => Promise<NodeImage | null | undefined>;
  onClose: () => void;
}

/** Nothing at all without a topic, so the column takes no room. */
export function NodeInspector(props: NodeInspectorProps) {
  const node = props.nodeId === null ? undefined : nodeOf(props.doc, props.nodeId);
  if (!node || props.nodeId === null) return null;
  // Another topic gets fresh fields, so nothing typed for one topic shows for the next.
  return <InspectedTopic key={props.nodeId} {...props} id={props.nodeId} node={node} />;
}

const PRIORITIES: { value: TaskPriority; titleKey: MessageKey }[] = [
  { value: 1, titleKey: 'inspector.prioHigh' },
  { value: 2, titleKey: 'inspector.prioMed' },
  { value: 3, titleKey: 'inspector.prioLow' },
];

interface InspectedTopicProps extends NodeInspectorProps {
  id: string;
  node: MapNode;
}

function InspectedTopic({ doc, id, node, actions, onPickImage, onClose }: InspectedTopicProps) {
  const { t } = useI18n();
  // Each field shows the topic's value until the user types, then what is typed until the field is left.
  const text = useFieldDraft(typeof node.text === 'string' ? node.text : '');
  const note = useFieldDraft(typeof node.note === 'string' ? node.note : '');
  const textField = useComposingField(text, (value) => actions.rename(id, value));
  const noteField = useComposingField(note, (value) => actions.setNote(id, value));
  const [pickerOpen, setPickerOpen] = useState(false);
  const [iconButton, setIconButton] = useState<HTMLButtonElement | null>(null);

  const palette = getPalette(doc.theme?.palette);
  const style = node.style;
  const task = typeof node.task === 'object' && node.task !== null ? node.task : undefined;
  const image = typeof node.image === 'object' && node.image !== null ? node.image : undefined;
  const position =
    typeof node.manualPosition === 'object' &&
    node.manualPosition !== null &&
    Number.isFinite(node.manualPosition.x) &&
    Number.isFinite(node.manualPosition.y)
      ? node.manualPosition
      : undefined;

  const clearIcon = (e: MouseEvent | KeyboardEvent) => {
    e.preventDefault();
    e.stopPropagation();
    actions.setIcon(id, null);
  };

  const addImage = () => {
    onPickImage().then(
      (picked) => {
        if (picked) actions.setImage(id, picked);
      },
      () => {
        // A failed pick changes nothing and shows nothing.
      },
    );
  };

  return (
    <aside className="qv-inspector">
      <div className="qv-inspector__header">
        <span className="qv-inspector__title">{t('inspector.title')}</span>
        <button
          type="button"
          className="qv-inspector__close"
          aria-label={t('common.close')}
          onClick={onClose}
        >
          ✕
        </button>
      </div>

      <InspectorSection title={t('inspector.text')}>
        <textarea className="qv-inspector__textarea qv-text-field" rows={2} {...textField} />
      </InspectorSection>

      <InspectorSection title={t('inspector.icon')}>
        <button
          ref={setIconButton}
          type="button"
          className="qv-icon-trigger"
          aria-haspopup="dialog"
          aria-expanded={pickerOpen}
          onClick={() => setPickerOpen((open) => !open)}
        >
          {node.icon ? (
            <span className="qv-icon-trigger__preview">{node.icon}</span>
          ) : (
            <span className="qv-icon-trigger__empty">{t('inspector.noIcon')}</span>
          )}
          <span className="qv-icon-trigger__label">
            {t(node.icon ? 'inspector.changeIcon' : 'inspector.selectIcon')}
          </span>
          {node.icon && (
            <span
              className="qv-icon-trigger__clear"
              role="button"
              tabIndex={0}
              title={t('inspector.clearIcon')}
              aria-label={t('inspector.clearIcon')}
              onClick={clearIcon}
              onKeyDown={(e) => {
                if (e.key === 'Enter' || e.key === ' ') clearIcon(e);
              }}
            >
              ×
            </span>
          )}
        </button>
        <IconPicker
          open={pickerOpen}
          selected={node.icon}
          onPick={(emoji) => actions.setIcon(id, emoji)}
          onClose={() => setPickerOpen(false)}
          anchorEl={iconButton}
        />
      </InspectorSection>

      <InspectorSection title={t('inspector.image')}>
        <div className="qv-image-section">
          {image ? (
            <>
              <img className="qv-image-section__preview" src={image.src} alt="" />
              <ImageWidthField
                label={t('inspector.imageWidth')}
                width={typeof image.displayWidth === 'number' ? image.displayWidth : DEFAULT_IMAGE_WIDTH}
                onCommit={(width) => actions.setImageDisplayWidth(id, width)}
              />
              <button type="button" className="qv-btn-danger" onClick={() => actions.setImage(id, null)}>
                {t('inspector.removeImage')}
              </button>
            </>
          ) : (
            <>
              <button type="button" className="qv-button" onClick={addImage}>
                {t('inspector.addImage')}
              </button>
              <span className="qv-section__hint">{t('inspector.imagePaste')}</span>
            </>
          )}
        </div>
      </InspectorSection>

      <InspectorSection title={t('inspector.palette')}>
        <div className="qv-palette-row">
          {palettePresets.map((preset) => {
            const label = t(`palette.${preset.id}` as MessageKey);
            return (
              <button
                key={preset.id}
                type="button"
                className={preset.id === palette.id ? 'qv-palette-chip is-active' : 'qv-palette-chip'}
                title={label}
                onClick={() => actions.setPalette(preset.id)}
              >
                <span className="qv-palette-chip__dots">
                  {[preset.centerFill, ...preset.colors.slice(0, 4)].map((color, i) => (
                    <span key={i} className="qv-palette-chip__dot" style={{ backgroundColor: color }} />
                  ))}
                </span>
                <span className="qv-palette-chip__label">{label}</span>
              </button>
            );
          })}
        </div>
      </InspectorSection>

      <InspectorSection title={t('inspector.nodeColor')}>
        <div className="qv-color-row">
          <button
            type="button"
            className={
              hasOwnColor(style) ? 'qv-color-swatch is-default' : 'qv-color-swatch is-default is-active'
            }
            title={t('inspector.defaultColor')}
            aria-label={t('inspector.defaultColor')}
            onClick={() => actions.setPaletteIndex(id, null)}
          />
          {palette.colors.map((color, i) => {
            const label = t('inspector.branchColor', { i: i + 1 });
            return (
              <button
                key={i}
                type="button"
                className={style?.paletteIndex === i ? 'qv-color-swatch is-active' : 'qv-color-swatch'}
                style={{ backgroundColor: color }}
                title={label}
                aria-label={label}
                onClick={() => actions.setPaletteIndex(id, i)}
              />
            );
          })}
        </div>
      </InspectorSection>

      <InspectorSection title={t('inspector.task')}>
        <label className="qv-checkbox">
          <input type="checkbox" checked={task?.done === true} onChange={() => actions.toggleTask(id)} />
          <span>{t(taskLabelKey(task))}</span>
        </label>
        {task && (
          <div className="qv-priority-row">
            <button
              type="button"
              className={
                task.priority === undefined ? 'qv-prio-chip is-none is-active' : 'qv-prio-chip is-none'
              }
              title={t('inspector.noPriority')}
              onClick={() => actions.setTaskPriority(id, null)}
            >
              {t('inspector.noPriorityShort')}
            </button>
            {PRIORITIES.map(({ value, titleKey }) => (
              <button
                key={value}
                type="button"
                className={`qv-prio-chip prio-${value}${task.priority === value ? ' is-active' : ''}`}
                title={t(titleKey)}
                onClick={() => actions.setTaskPriority(id, value)}
              >
                P{value}
              </button>
            ))}
          </div>
        )}
      </InspectorSection>

      {position && (
        <InspectorSection title={t('inspector.position')}>
          <span className="qv-section__hint">
            {t('inspector.manualPos', { x: Math.round(position.x), y: Math.round(position.y) })}
          </span>
          <button type="button" className="qv-button" onClick={() => actions.setManualPosition(id, null)}>
            {t('inspector.resetLayout')}
          </button>
        </InspectorSection>
      )}

      <InspectorSection title={t('inspector.note')}>
        <textarea
          className="qv-inspector__textarea qv-text-field"
          rows={6}
          placeholder={t('inspector.notePlaceholder')}
          {...noteField}
        />
      </InspectorSection>
    </aside>
  );
}
