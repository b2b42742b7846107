import { ModuleFrame } from "@/web/workspace";

export default function ItemsPage() {
  return <ModuleFrame module="items" />;
}
