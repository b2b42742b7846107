export const romance = `
# Cómo escribir romance: guía completa para desarrollar una relación

La novela romántica es el género más vendido de la ficción, y una historia de amor es una de las razones más antiguas por las que leemos. Pero el romance no es solo un género. Un hilo sentimental puede elevar un thriller, dar hondura a una epopeya de fantasía o darle a una novela literaria su punzada. Aparezca donde aparezca, el reto es el mismo: que el lector crea en dos personas, desee verlas juntas y tema que no lo consigan.

Esta guía repasa las piezas de una relación convincente sobre el papel: la química, la tensión, los obstáculos, la forma del arco y el final, y cómo llevar la cuenta de todo ello a lo largo de un libro largo.

## Empieza con dos personas completas

Una relación solo es tan interesante como las personas que la forman. Antes de pensar en cómo se conocen, asegúrate de que cada una merecería una novela por sí sola.

- **Objetivos propios:** cada personaje quiere algo que no tiene nada que ver con el otro, al menos al principio.
- **Heridas propias:** cada uno arrastra un pasado que le complica el amor de una manera concreta.
- **Vidas propias:** amigos, trabajo y familia que siguen adelante tanto si la relación funciona como si no.

Un interés amoroso que solo existe para ser amado es atrezo. El lector lo nota, y el romance se desinfla.

## La química

La química es la sensación del lector de que estas dos personas, precisamente estas, saltan chispas. Es difícil de definir y muy fácil de detectar cuando falta. Suele nacer de:

### Contraste y complemento

Lo de los polos opuestos es un tópico porque funciona: la prudente y el temerario, el que planifica y la que improvisa. Pero las mejores parejas no son solo opuestas: cada uno tiene algo de lo que el otro carece y que, en secreto, desea.

### La atención

Quien se enamora se fija. Muestra qué ve uno de los personajes en el otro que nadie más ve: cómo ella endereza los libros en las casas ajenas, el chiste que él solo hace cuando tiene miedo. La atención concreta es lo más romántico que puede haber en una página.

### Réplicas afiladas y conflicto

Los intercambios chispeantes demuestran que son iguales y que disfrutan del pulso. El conflicto no es lo contrario de la atracción; a menudo es la forma que adopta la atracción antes de que los personajes la admitan.

## La tensión

La tensión es la distancia entre lo que los personajes desean y lo que se permiten. Es lo que mantiene al lector pasando páginas mucho después de intuir cómo terminará el libro.

### Obstáculos internos

Los obstáculos más poderosos están dentro de los personajes: el miedo a que los abandonen, la creencia de que no merecen ser queridos, la lealtad a otra persona, el orgullo. Los obstáculos internos convierten la relación en una historia de cambio.

### Obstáculos externos

Familias, rivalidades, distancias, deberes, diferencias de clase, guerras. Los obstáculos externos elevan lo que está en juego y generan trama, pero por sí solos satisfacen menos: si lo único que separa a los amantes es un malentendido que se arreglaría con una conversación sincera, el lector pierde la paciencia.

> Los mejores obstáculos románticos son problemas externos que aprietan sobre heridas internas.

### Fuego lento y ritmo

El romance a fuego lento estira la tensión durante casi todo el libro. Funciona cuando cada paso hacia el otro cuesta algo y cada paso atrás tiene un motivo real. Un patrón útil: cada vez que los personajes se acercan, algo los separa, y el empujón es un poco más fuerte cada vez.

También puede funcionar un fuego rápido, sobre todo en una subtrama, pero entonces la tensión tiene que desplazarse: ya no es *¿acabarán juntos?*, sino *¿podrán seguir juntos?* Las parejas que se comprometen pronto siguen necesitando obstáculos; solo que los afrontan codo con codo.

## La forma de un arco romántico

Los autores del género han cartografiado con detalle sus momentos clave. Una forma habitual es esta:

1. **El encuentro.**
   - Primeras impresiones, a menudo equivocadas. Muestra por qué se fijan el uno en el otro.
2. **Proximidad forzosa o un motivo para quedarse.**
   - Un trabajo compartido, un viaje, un compromiso de mentira: algo los mantiene juntos.
3. **El acercamiento.**
   - Momentos de vulnerabilidad, secretos compartidos, la primera confesión a uno mismo.
4. **El giro del punto medio.**
   - Un beso, una declaración o una noche que cambia las reglas.
5. **La retirada.**
   - La herida interna vuelve a imponerse; uno de los dos se aleja.
6. **La ruptura.**
   - La relación parece terminar, casi siempre por el obstáculo que el libro ha ido construyendo.
7. **El gran gesto o la decisión difícil.**
   - Alguien cambia, y ese cambio le cuesta algo.
8. **El final.**
   - Un «felices para siempre», un «felices por ahora» o, fuera del género, el final que la historia se haya ganado.

Si escribes novela romántica, los lectores esperan un final esperanzador; romper esa promesa es romper la confianza de tu público. Si el romance es una subtrama, tienes más libertad, pero el final tiene que sentirse como la verdad de esas dos personas.

## ¿Un punto de vista o dos?

Muchas novelas románticas actuales alternan los capítulos entre los dos protagonistas. El doble punto de vista permite ver los dos lados de cada malentendido, lo que crea una tensión deliciosa: sabemos que los dos se quieren, y ellos no.

Un único punto de vista mantiene el misterio del otro. El lector comparte la incertidumbre del narrador, algo que encaja con el fuego lento, el romance gótico y las historias en las que los motivos del otro importan para la trama.

- **Doble punto de vista:** dale a cada voz su propio ritmo y lo que se juega, o los capítulos se confundirán.
- **Un solo punto de vista:** deja que el interés amoroso se revele con actos y pequeños deslices, ya que nunca oímos sus pensamientos.

## Pequeños rituales, grandes cambios

Las relaciones cambian tanto por la repetición como por los grandes momentos. Dale a tu pareja un ritual, una broma compartida, una costumbre, un lugar, y deja que evolucione. El café que ella le prepara a regañadientes en el capítulo tres, el que le prepara sin preguntar en el doce y la mañana del capítulo veinte en que no hay café porque ella se ha ido: el mismo gesto mínimo contando la historia entera.

## Tropos populares, bien usados

Los tropos son formas que los lectores adoran y buscan: de enemigos a amantes, de amigos a amantes, segundas oportunidades, proximidad forzosa, relación fingida, amor prohibido. No son tópicos en sí mismos. Un tropo se vuelve tópico solo cuando sustituye al personaje en lugar de revelarlo.

- **De enemigos a amantes:** la hostilidad necesita una causa real, y el cambio necesita tiempo real.
- **Segunda oportunidad:** muestra por qué fracasó la primera vez y qué es distinto ahora.
- **Relación fingida:** las reglas del engaño son el motor; rómpelas una a una.

## Escribir la intimidad

Tanto si tu libro cierra la puerta como si la deja abierta, las escenas íntimas funcionan cuando tratan de los personajes y no solo de la coreografía.

- **Primero, la emoción:** ¿qué significa este momento para cada uno?
- **Consentimiento y cuidado:** la atracción resulta más poderosa cuando está claro que ambos se eligen.
- **Una temperatura constante:** fija el nivel pronto y mantenlo. Un cambio brusco de explicitud descoloca al lector.
- **Lo que viene después:** la escena posterior suele importar más que la propia escena.

## Las relaciones más allá de la pareja

Las historias de amor viven dentro de redes. Amigos que no lo aprueban, padres con expectativas, una ex que sigue rondando: estas relaciones generan presión y muestran a los amantes desde ángulos nuevos. Dibújalas con el mismo cuidado que la pareja central.

En Tovik, un árbol de relaciones puede contener toda esa red: cada personaje es un nodo y cada conexión tiene un tipo, como romance, familia, aliado o rival, y una etiqueta que dice qué es en realidad ese vínculo. Los arcos narrativos tienen un arquetipo de romance, con hitos que puedes enlazar con los capítulos donde ocurren, de modo que se ve de un vistazo si la relación lleva demasiado tiempo en silencio.

## El romance como subtrama

En un thriller, una fantasía o una saga familiar, la relación tiene que compartir escenario. Funciona mejor cuando presiona sobre la trama principal en lugar de interrumpirla.

- **Ata los obstáculos entre sí:** el caso que pone en peligro a la inspectora es también lo que la aleja de la persona de la que se está enamorando.
- **Deja que la relación cambie las decisiones:** un personaje que antes se habría arriesgado ahora duda, porque alguien lo espera en casa.
- **Dale su propio arco:** incluso en quince escenas, una subtrama romántica necesita un encuentro, un acercamiento, una crisis y una resolución.
- **Ten claro su final desde pronto:** una historia de amor que se apaga porque a la trama principal se le acabó el espacio parece un descuido, no una decisión.

## Ejercicios para escribir química

1. **Escribe el primer encuentro de tres maneras.**
   - Una vez como choque, otra como gesto amable y otra como momento de vergüenza. Quédate con la que revele a los dos personajes.
2. **Escribe una escena en la que no puedan tocarse.**
   - Una sala abarrotada, una llamada, una cena formal. Pon toda la tensión en lo que perciben y en lo que están a punto de decir.
3. **Escribe la ruptura antes de necesitarla.**
   - Saber exactamente qué los va a separar te ayuda a sembrarlo en todas las escenas anteriores.

## Problemas habituales y cómo resolverlos

- **Amor instantáneo sin motivo:** ve más despacio. Dale al lector escenas en las que la atracción se gane.
- **Desarrollo de un solo lado:** asegúrate de que cambian los dos personajes, no solo aquel cuyo punto de vista seguimos.
- **Obstáculos que se esfuman:** resuelve cada obstáculo con una decisión, no por conveniencia.
- **Conflictos repetidos:** si discuten por lo mismo en cada capítulo, sube lo que está en juego o cambia el terreno.

Una historia de amor funciona cuando el lector cierra el libro convencido de que esas dos personas, con todo lo que cargan, se eligieron la una a la otra, y de que mereció la pena.

---

*¿Quieres escribir la relación que late en el centro de tu historia? [Dibuja el mapa de tus personajes en Tovik](/login) y deja que su historia avance capítulo a capítulo.*
`;
